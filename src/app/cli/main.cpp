// quintaro-cli: the program's commands without a window (see Cli.h).

#include <string>
#include <vector>

#include "app/cli/Cli.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return quintaro::cli::runCli(args);
}
