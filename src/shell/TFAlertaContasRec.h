#pragma once

#include "shell/JanelaAlertaTitulos.h"

namespace velmora {

// The receivables alert: open and partly paid receivable titles overdue or due
// within the configured days, with the client's name; the settlement button asks
// the option "03.01.02".
class TFAlertaContasRec : public JanelaAlertaTitulos {
    Q_OBJECT
public:
    explicit TFAlertaContasRec(QWidget* parent = nullptr);

protected:
    bool abreBaixa(int codCli) override;
};

} // namespace velmora
