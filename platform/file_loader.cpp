/*
 * Keeps the loader in use as a plain pointer beside the owned disk loader, so one set from outside
 * is used but never deleted here.
 */
#include "platform/file_loader.h"

#include <memory>

#include "platform/disk_file_loader.h"

namespace {
IFileLoader* currentLoader = nullptr;
std::unique_ptr<IFileLoader> ownedLoader;
}  // namespace

IFileLoader* fileLoader() { return currentLoader; }
void setFileLoader(IFileLoader* loader) { currentLoader = loader; }

void createFileLoader() {
    if (currentLoader != nullptr) return;
    ownedLoader = std::make_unique<DiskFileLoader>();
    currentLoader = ownedLoader.get();
}

void destroyFileLoader() {
    currentLoader = nullptr;
    ownedLoader.reset();
}
