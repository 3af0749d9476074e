#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// What every fuzz target shares. LLVMFuzzerInitialize (FuzzSupport.cpp) prepares the process
// once, as the program's start does: a private HOME with its data folder (the error log goes
// there), the UI texts, and a QGuiApplication on the offscreen platform. Each target defines
// only LLVMFuzzerTestOneInput, which hands one input to its reader.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace Fuzz {

// The input as bytes, not copied: valid only during the call.
QByteArray Bytes(const uint8_t* data, size_t size);

// The private folder the run may write in; removed when the run ends.
QString Folder();

// Writes the input as the file of that name in Folder(), replacing it; returns its path.
QString WriteFile(const QString& name, const uint8_t* data, size_t size);

} // namespace Fuzz
