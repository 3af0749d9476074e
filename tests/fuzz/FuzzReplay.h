#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// One fuzz entry as the replay runner calls it: the target's name (its corpus folder) and the
// function libFuzzer would call with each input.
struct FuzzEntry
{
    const char* name;
    int (*testOneInput)(const uint8_t* data, size_t size);
};

// Every entry of the build, in the order tests/fuzz/CMakeLists.txt names them (FuzzEntries.cpp,
// written by the build).
const std::vector<FuzzEntry>& FuzzEntries();
