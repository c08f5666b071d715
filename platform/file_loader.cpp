#include "platform/file_loader.h"

namespace {
IFileLoader* currentLoader = nullptr;
}  // namespace

IFileLoader* fileLoader() { return currentLoader; }
void setFileLoader(IFileLoader* loader) { currentLoader = loader; }
