#pragma once

#include "registries/RegistroGrade.h"

namespace velmora {

// The grid registry of standard histories.
class TFCadHistPadrao : public RegistroGrade {
    Q_OBJECT
public:
    explicit TFCadHistPadrao(QWidget* parent = nullptr);

    static ConfigRegistroGrade configuracao();
};

} // namespace velmora
