#pragma once

#include "shell/JanelaAlertaTitulos.h"

namespace velmora {

// The payables alert: open and partly paid payable titles overdue or due within
// the configured days, with the supplier's name; the settlement button asks the
// option "03.02.02".
class TFAlertaContasPag : public JanelaAlertaTitulos {
    Q_OBJECT
public:
    explicit TFAlertaContasPag(QWidget* parent = nullptr);
};

} // namespace velmora
