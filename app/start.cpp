/*
 * Runs the start-up checks in a fixed order and stops at the first that fails, with exit status 2
 * for the routine set-up and 1 for the data folder.
 */
#include "app/start.h"

#include <filesystem>
#include <ostream>
#include <string>

#include "app/data_folder.h"
#include "game/registry.h"
#include "runtime/dispatch.h"

namespace app {

int runStartup(std::ostream& out, std::ostream& err) {
    out << "The Vexmoor Engine - Remastered\n";
    std::string error;
    if (!game::installGameRoutines(&error)) {
        err << "Cannot set up the game routines: " << error << "\n";
        return 2;
    }
    Sim68k::collectLabels();
    // One misplaced label is enough to stop; only the first is named, even when there are more.
    if (!Sim68k::labelFaults().empty()) {
        err << "Cannot set up the game routines: routine " << Sim68k::labelFaults().front().routine
            << " has a misplaced label\n";
        return 2;
    }
    const std::filesystem::path folder = dataFolder();
    if (const std::string problem = dataFolderProblem(folder); !problem.empty()) {
        err << problem << "\n";
        return 1;
    }
    out << "Data folder: " << folder.string() << "\n";
    return 0;
}

}  // namespace app
