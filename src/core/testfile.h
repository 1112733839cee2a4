#pragma once

#include <QString>

namespace aquivo {

struct TestRecord;

struct TestFileResult
{
    bool ok = false;
    QString version;     // "JFT001", "JFT002" or "JFT003" when known
    QString error;       // Japanese reason; the path is shown beside it
    QString unmappable;  // written as "?" (write only)
};

// Reads a test file into a record that has been reset. The record keeps what
// was read up to an error. An unknown version text reads nothing and is not
// an error (ok with an empty version).
TestFileResult ReadTestFile(TestRecord &record, const QString &path);
// The same from the file's decoded text.
TestFileResult ReadTestText(TestRecord &record, const QString &text);

// Writes the record as a JFT003 file after ComputeDifferences has run.
// Clears the change flag only when the file was written whole.
TestFileResult WriteTestFile(TestRecord &record, const QString &path);
// The JFT003 text WriteTestFile writes, CR LF.
QString TestFileText(const TestRecord &record);

} // namespace aquivo
