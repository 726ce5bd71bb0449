/*
 * Reads an asset file into a JSON document and holds the rules for asset names and paths.
 * read_json_asset checks the file and its size, loads the bytes and passes them to
 * parse_json_asset, which measures the nesting before it lets the parser run. Failures of either
 * come back as false with a message that starts with the file name; exceptions of the JSON library
 * are turned into such messages here.
 */
#include "platform/assets/json_document.h"

#include <fstream>
#include <system_error>

namespace platform {

namespace {

std::string file_error(std::string_view file, std::string_view what) {
    return "assets: [" + std::string(file) + "] " + std::string(what);
}

std::string line_and_column(std::string_view text, std::size_t at) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < at && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The parser itself does not recurse, but everything that walks the document afterwards does, so
// the nesting is measured first. Strings are skipped exactly as the parser lexes them, so the
// depth seen here is never below the parser's.
bool too_deep(std::string_view text, std::size_t& at) {
    int depth = 0;
    bool in_string = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string and brackets after it are still taken as text.
            if (c == '\\')
                ++i;
            else if (c == '"')
                in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '{' || c == '[') {
            // With a limit of 96, the 96th open bracket passes and the 97th is reported through
            // `at`.
            if (++depth > kMaxJsonDepth) {
                at = i;
                return true;
            }
        } else if (c == '}' || c == ']') {
            // A stray closing bracket can take the depth below zero; the parser refuses the text
            // at that bracket anyway.
            --depth;
        }
    }
    return false;
}

}  // namespace

bool parse_json_asset(std::string_view file, std::string_view text, nlohmann::json& out, std::string& error) {
    if (text.size() > kMaxAssetFileBytes) {
        error = file_error(file, "is larger than " + std::to_string(kMaxAssetFileBytes >> 20) + " MiB");
        return false;
    }
    std::size_t at = 0;
    if (too_deep(text, at)) {
        error = file_error(file, "bad JSON at " + line_and_column(text, at) + ": nested deeper than " +
                                     std::to_string(kMaxJsonDepth) + " levels");
        return false;
    }
    try {
        out = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& e) {
        // "[json.exception.parse_error.101] parse error at line 2, column 5: syntax error ..."
        std::string what = e.what();
        const auto p = what.find("parse error");
        if (p != std::string::npos) what.erase(0, p + std::string_view("parse error").size());
        if (what.rfind(" at line", 0) != 0) what = " at byte " + std::to_string(e.byte) + ":" + what;
        error = file_error(file, "bad JSON" + what);
        return false;
    } catch (const nlohmann::json::exception& e) {
        // A number too large for a double: "[json.exception.out_of_range.406] number overflow
        // parsing '1e999'". The message has no position, so the number is looked up in the text.
        std::string what = e.what();
        if (const auto p = what.find("] "); p != std::string::npos) what.erase(0, p + 2);
        // Without quotes in the message both searches give npos, so open < close is false and the
        // error is reported without a position.
        const auto open = what.find('\''), close = what.rfind('\'');
        const auto at = open < close ? text.find(std::string_view(what).substr(open + 1, close - open - 1))
                                     : std::string_view::npos;
        error = file_error(file, "bad JSON" + (at == std::string_view::npos ? "" : " at " + line_and_column(text, at)) +
                                     ": " + what);
        return false;
    }
    return true;
}

bool read_json_asset(const std::filesystem::path& asset_dir, std::string_view file, nlohmann::json& out,
                     std::string& error) {
    const std::filesystem::path path = asset_dir / std::filesystem::path(std::string(file));
    std::error_code ec;
    // The error_code overload does not throw: a folder, a missing file and a path that cannot be
    // examined all end in this message.
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = file_error(file, "no such file");
        return false;
    }
    const auto size = std::filesystem::file_size(path, ec);
    // The size is checked before the buffer is allocated, so an oversized file costs no memory. ec
    // goes first because the size means nothing when the call failed.
    if (ec || size > kMaxAssetFileBytes) {
        error = file_error(file, ec ? "cannot be read" : "is larger than " + std::to_string(kMaxAssetFileBytes >> 20) + " MiB");
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    // A file that could not be opened or has become shorter since it was measured fails here. An
    // empty file passes and is left for the parser to refuse.
    if (!in.read(text.data(), static_cast<std::streamsize>(text.size()))) {
        error = file_error(file, "cannot be read");
        return false;
    }
    return parse_json_asset(file, text, out, error);
}

bool is_asset_name(std::string_view name) {
    if (name.empty() || name.size() > 128 || name == "." || name == "..") return false;
    for (const char c : name) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative and look like control
        // characters; the cast lets them through.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f || c == '/' || c == '\\' || c == ':') return false;
    }
    return name.front() != ' ' && name.back() != ' ';
}

bool is_asset_path(std::string_view path) {
    if (path.size() > 512) return false;
    for (;;) {
        const auto slash = path.find('/');
        // "hud/gameplay" is checked as "hud" and then "gameplay". A leading, trailing or doubled
        // slash leaves an empty part, which is_asset_name refuses, as it does "..", so a path
        // cannot climb out of its folder.
        if (!is_asset_name(path.substr(0, slash))) return false;
        if (slash == std::string_view::npos) return true;
        path.remove_prefix(slash + 1);
    }
}

std::string quote_asset_text(std::string_view text) {
    constexpr std::size_t kLongest = 80;
    std::string s(text.substr(0, kLongest));
    if (text.size() > kLongest) s += "...";
    // The cut after 80 bytes can fall inside a UTF-8 character, and asset text may be malformed to
    // begin with. The replace handler writes a substitute character where dump would otherwise
    // throw.
    return nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace platform
