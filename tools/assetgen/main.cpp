// assetgen --out <runtime folder> [--contact-sheet <png>]
// assetgen --montage <png> <columns> <width> <height> <screenshot.png>...
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tools/assetgen/audio.h"
#include "tools/assetgen/pictures.h"

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "--montage") == 0) {
        if (argc < 7) {
            std::fprintf(stderr, "usage: assetgen --montage <png> <columns> <width> <height> <screenshot.png>...\n");
            return 2;
        }
        std::vector<std::string> pictures(argv + 6, argv + argc);
        bool ok = WriteMontage(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), pictures);
        if (!ok) std::fprintf(stderr, "assetgen: montage failed\n");
        return ok ? 0 : 1;
    }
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
