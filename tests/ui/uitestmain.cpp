#include <QApplication>
#include <QHashSeed>

#include <gtest/gtest.h>

// The window tests share one application on the offscreen platform, so they
// run without a display.
int main(int argc, char **argv)
{
    // As the program does: the PDFs the windows write are compared byte
    // for byte with the command's.
    QHashSeed::setDeterministicGlobalSeed();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
