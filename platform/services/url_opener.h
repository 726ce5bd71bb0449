#pragma once
// Opening web addresses. Only http and https addresses leave the game, and they are handed to the
// desktop's opener as one argument of an argument vector, never through a shell.
#include <functional>
#include <string>
#include <string_view>

namespace platform {

// Hands an address on; returns an empty string on success, else the reason it failed.
using UrlOpener = std::function<std::string(const std::string& url)>;

// "http://" or "https://" (any letter case) followed by a host, with no spaces or control
// characters anywhere.
bool is_web_address(std::string_view url);

// Starts `program url` as a child process (looked up on PATH); the child is reaped in the
// background so it leaves no zombie.
UrlOpener spawn_url_opener(std::string program = "xdg-open");

}  // namespace platform
