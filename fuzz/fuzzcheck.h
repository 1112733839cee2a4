#pragma once

// What the fuzz targets share: their entry point, a check that stops the
// run with its reason (libFuzzer keeps the input as a crash), and a scratch
// folder for the file the readers take by path.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// AQUIVO_FUZZ_TARGET(name) { ... } is a target's entry point, called with
// one input. Under libFuzzer it is LLVMFuzzerTestOneInput, a program of its
// own; otherwise the target joins the corpus runner (corpusdriver.cpp)
// under its name.
#ifdef AQUIVO_LIBFUZZER
#define AQUIVO_FUZZ_TARGET(name) \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
#else
#define AQUIVO_FUZZ_TARGET(name) \
    static int fuzzTarget_##name(const std::uint8_t *data, std::size_t size); \
    [[maybe_unused]] static const bool fuzzTargetAdded_##name = \
        ::aquivo::fuzz::addTarget(#name, fuzzTarget_##name); \
    static int fuzzTarget_##name(const std::uint8_t *data, std::size_t size)
#endif

namespace aquivo::fuzz {

using TargetEntry = int (*)(const std::uint8_t *data, std::size_t size);

// Adds a target to the corpus runner (true: it initialises a static);
// a name taken twice stops the program.
bool addTarget(const char *name, TargetEntry entry);

[[noreturn]] inline void fail(const char *what, const char *file, int line)
{
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, what);
    std::abort();
}

#define FUZZ_CHECK(condition) \
    ((condition) ? void(0) : ::aquivo::fuzz::fail(#condition, __FILE__, __LINE__))

// One folder for the whole run; every input overwrites the same files.
inline const QDir &scratch()
{
    static QTemporaryDir dir;
    if (!dir.isValid())
        fail("a scratch folder can be made", __FILE__, __LINE__);
    static const QDir folder(dir.path());
    return folder;
}

inline QString writeScratch(const QString &name, const std::uint8_t *data, std::size_t size)
{
    const QString path = scratch().filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
        fail("the input can be put in the scratch folder", __FILE__, __LINE__);
    return path;
}

inline QByteArray readScratch(const QString &name)
{
    QFile file(scratch().filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        fail("a written file can be read back", __FILE__, __LINE__);
    return file.readAll();
}

// A settings file that cannot be read (binary) is never written over: the
// save is refused and the input stays as it was. True when that was so.
template <typename Save>
bool keptUnreadable(const QString &name, const std::uint8_t *data, std::size_t size, Save save)
{
    if (!QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)).contains('\0'))
        return false;
    FUZZ_CHECK(!save());
    FUZZ_CHECK(readScratch(name) == QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    return true;
}

} // namespace aquivo::fuzz
