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
    if (!Sim68k::labelFaults().empty()) {
        err << "Cannot set up the game routines: routine " << Sim68k::labelFaults().front().routine
            << " has a misplaced label\n";
        return 2;
    }
    const std::filesystem::path folder = dataFolder();
    const std::vector<std::string> missing = missingDataFiles(folder);
    const std::vector<std::string> damaged = damagedDataFiles(folder);
    if (!missing.empty() || !damaged.empty()) {
        std::error_code ec;
        const std::filesystem::path where = std::filesystem::absolute(folder, ec).lexically_normal();
        err << "The game's data folder is " << (missing.empty() ? "damaged" : "incomplete")
            << ". Looked in: " << (ec ? folder : where).string();
        if (!missing.empty()) {
            err << "\nMissing:";
            for (const std::string& name : missing) err << " " << name;
        }
        // A file of the wrong size would boot to a black window without a word.
        if (!damaged.empty()) {
            err << "\nWrong size:";
            for (const std::string& file : damaged) err << " " << file;
        }
        err << "\nCopy the game's data files into that folder and start again.\n";
        return 1;
    }
    out << "Data folder: " << folder.string() << "\n";
    return 0;
}

}  // namespace app
