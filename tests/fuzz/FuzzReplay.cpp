#include "FuzzReplay.h"

#include <QDir>
#include <QFile>

#include <cstdio>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);

// Feeds every file of each entry's seed corpus (<corpus>/<name>/) through the entry, as a fuzz
// run starts, but built with the normal compiler: an entry that no longer builds, or a seed its
// reader crashes on (a failed check ends the process), fails the test. An entry without seeds
// fails too, as it would replay nothing.
//   fuzz_replay <corpus folder>
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_replay <corpus folder>\n");
        return 2;
    }
    const QString corpus = QString::fromLocal8Bit(argv[1]);
    LLVMFuzzerInitialize(&argc, &argv);
    int failures = 0;
    for (const FuzzEntry& entry : FuzzEntries()) {
        const QDir seeds(corpus + '/' + QString::fromLatin1(entry.name));
        const QStringList files = seeds.entryList(QDir::Files, QDir::Name);
        if (files.isEmpty()) {
            std::fprintf(stderr, "fuzz_%s: no seed in %s\n", entry.name, qPrintable(seeds.path()));
            ++failures;
            continue;
        }
        for (const QString& name : files) {
            QFile file(seeds.filePath(name));
            if (!file.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "fuzz_%s: cannot read %s\n", entry.name, qPrintable(file.fileName()));
                ++failures;
                continue;
            }
            const QByteArray bytes = file.readAll();
            entry.testOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()),
                               static_cast<size_t>(bytes.size()));
        }
        std::printf("fuzz_%s: %lld seeds replayed\n", entry.name, static_cast<long long>(files.size()));
    }
    return failures == 0 ? 0 : 1;
}
