#pragma once

#include "registries/RegistroBotoes.h"

namespace velmora {

// Product groups, read by the product, seller and manufacturer registries.
class TFCadGrupos : public RegistroBotoes {
    Q_OBJECT
public:
    explicit TFCadGrupos(QWidget* parent = nullptr);
};

} // namespace velmora
