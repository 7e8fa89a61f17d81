// assetgen --out <runtime folder> [--contact-sheet <png>]
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/assetgen/audio.h"
#include "tools/assetgen/pictures.h"

int main(int argc, char** argv) {
    std::string out = ".";
    std::string sheet;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--out") == 0) out = argv[i + 1];
        else if (std::strcmp(argv[i], "--contact-sheet") == 0) sheet = argv[i + 1];
    }
    // Both halves run even when one fails, so one run reports every problem.
    bool ok = GeneratePictures(out);
    ok = GenerateAudio(out) && ok;
    if (ok && !sheet.empty()) ok = WriteContactSheet(out, sheet);
    if (!ok) {
        std::fprintf(stderr, "assetgen: failed\n");
        return 1;
    }
    return 0;
}
