#include "cli.h"

namespace aquivo::cli {

int runAnalyse(QStringList)
{
    return ExitUsage;
}

} // namespace aquivo::cli
