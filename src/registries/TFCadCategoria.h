#pragma once

#include "registries/RegistroBotoes.h"

namespace velmora {

// Client categories, read by the client registry.
class TFCadCategoria : public RegistroBotoes {
    Q_OBJECT
public:
    explicit TFCadCategoria(QWidget* parent = nullptr);
};

} // namespace velmora
