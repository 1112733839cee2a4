#pragma once

#include <QIcon>

namespace aquivo {

// The toolbar's images, drawn here rather than taken from files.
enum class ToolIcon { New, Open, SaveAs, Save, Method, DataSheet, ResultList, Printer };
QIcon MakeToolIcon(ToolIcon which);

} // namespace aquivo
