// Reading and writing whole files of the data folder and the user folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The loader every reader of data files goes through. Names are the game's and the host's own
// file names ("Game.bin", "Sounds\\hit.wav"); the loader decides where they resolve and refuses
// names that would leave their folder.
class IFileLoader {
public:
    virtual ~IFileLoader() = default;
    // False when the file cannot be opened or read whole (or the name is refused); `data` is then
    // untouched.
    virtual bool readDataFile(const std::string& name, std::vector<uint8_t>& data) = 0;
    // False unless every byte reached the file; the previous file stays intact on failure.
    virtual bool writeDataFile(const std::string& name, const std::vector<uint8_t>& data) = 0;
    virtual bool dataFileExists(const std::string& name) = 0;
    virtual bool readUserFile(const std::string& name, std::vector<uint8_t>& data) = 0;
    virtual bool writeUserFile(const std::string& name, const std::vector<uint8_t>& data) = 0;
    virtual bool userFileExists(const std::string& name) = 0;
};

// The loader in use; null until createFileLoader. Tests install their own.
IFileLoader* fileLoader();
void setFileLoader(IFileLoader* loader);

// Installs the program's loader (files on disk) unless one is installed already.
void createFileLoader();
// Removes the loader createFileLoader installed; one a test installed is only forgotten.
void destroyFileLoader();
