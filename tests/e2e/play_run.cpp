/*
 * Turns a Play into the command line of one headless run, starts the binary and applies the checks
 * that Play leaves switched on. The report path is the same on each call, so a test that plays
 * twice must keep the returned json.
 */
#include "tests/e2e/play_run.h"

namespace e2e {

json PlayTest::play(const Play& run) const {
    std::vector<std::string> args;
    if (!run.scene.empty()) args.insert(args.end(), {"--scene", run.scene});
    // A positive frame count wins and seconds is then ignored.
    if (run.frames > 0)
        args.insert(args.end(), {"--frames", std::to_string(run.frames)});
    else
        args.insert(args.end(), {"--seconds", std::to_string(run.seconds)});
    if (!run.script.empty())
        args.insert(args.end(), {"--script", write_file("script.json", run.script).string()});
    if (!run.assets.empty()) args.insert(args.end(), {"--assets", run.assets.string()});
    for (const std::string& path : run.watch) args.insert(args.end(), {"--watch", path});
    args.insert(args.end(), run.flags.begin(), run.flags.end());
    const json report = run_for_report(headless_args(args), dir_ / "report.json");
    if (run.script_done) expect_script_done(report);
    if (run.clean_log) expect_clean_log(report);
    return report;
}

}  // namespace e2e
