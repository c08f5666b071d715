// "localisation.bin": the table load, then a lookup in every language it may hold.
#include <cstddef>
#include <cstdint>
#include <string>

#include "text/localisation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Localisation table;
    std::string error;
    if (table.loadFromBytes({data, size}, error)) {
        for (std::u16string_view tag : kLanguageTags) {
            table.selectLanguage(std::u16string(tag));
            (void)table.localise(u"GREETING");
        }
    }
    return 0;
}
