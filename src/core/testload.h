#pragma once

#include <QString>

namespace aquivo {

struct AppSettings;
struct TestRecord;

// Reads a test file for an output made without the main window: the record
// is reset for the settings (method, table size), read, and the first
// analysis step is run. Returns the Japanese reason when the file cannot be
// read or is no test file, empty when it was read.
QString LoadTestForOutput(const QString &path, const AppSettings &settings, TestRecord &record,
                          QString *version = nullptr);

} // namespace aquivo
