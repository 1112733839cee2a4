#pragma once

#include "exchange/deliverycheck.h"

class QWidget;

namespace aquivo {

class Prompter;

// Lists the characters electronic delivery refuses and asks whether to go
// on; true to go on, and at once when there are none.
bool ConfirmDeliveryCharacters(QWidget *parent, Prompter &prompter, const QString &title,
                               const QList<DeliveryFinding> &findings);

} // namespace aquivo
