// quintaro-cli as a user runs it: start the program, read the whole shipped
// history, run one statistic and print it. Goal: well under 100 ms per run.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/TempDir.h"

extern char** environ;

namespace {

const char* const kKinds[] = {"frequency", "overdue", "crosssum", "pairs", "triples",
                              "quads",     "primes",  "odd",      "even",  "tips"};

int runCli(std::vector<std::string> args) {
    std::vector<char*> argv;
    std::string program = QUINTARO_CLI;
    argv.push_back(program.data());
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int status = -1;
    if (posix_spawn(&pid, QUINTARO_CLI, &fa, nullptr, argv.data(), environ) == 0) waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&fa);
    return status;
}

void CliStatistic(benchmark::State& state) {
    namespace fs = std::filesystem;
    quintaro::test::TempDir home;
    fs::copy(QUINTARO_BUILD_DIR "/land", home.file("land"), fs::copy_options::recursive);
    fs::copy_file(QUINTARO_BUILD_DIR "/starter/quintaro.dat", home.file("quintaro.dat"));
    const std::string kind = kKinds[state.range(0)];
    for (auto _ : state) {
        if (runCli({"stats", kind, "--home", home.str(), "--registry", home.file("none.reg")}) != 0)
            state.SkipWithError("quintaro-cli failed");
    }
    state.SetLabel(kind);
}
BENCHMARK(CliStatistic)->DenseRange(0, 9)->Unit(benchmark::kMillisecond);

}  // namespace
