// The pilot's command-line options: those its parser takes, each of which its --help must name.
#pragma once

struct PilotOption {
    const char* name;
    bool takesValue;
};

constexpr PilotOption PilotOptions[] = {
    {"--game", true},     {"--out", true},      {"--attempts", true},     {"--seed", true},
    {"--trace", false},   {"--subgame", false}, {"--break-draft", false}, {"--help", false},
};
