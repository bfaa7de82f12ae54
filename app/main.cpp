// The morrowhilldon executable: reads the command line, sets up the log and the folders, and
// runs the game's frame loop.

#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>

#include "app/RunOptions.h"
#include "app/GameRun.h"
#include "app/StopSignals.h"

int main(int argc, char** argv) {
  app::RunOptions options;
  CLI::App cli{"Morrowhilldon: a sword-and-shield action role-playing game", "morrowhilldon"};
  app::DeclareOptions(cli, options);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    return cli.exit(error);
  }
  if (options.ShowVersion) {
    std::cout << app::VersionLine() << '\n';
    return 0;
  }
  app::StopSignals::Install();
  return app::RunGame(options);
}
