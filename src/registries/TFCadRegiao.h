#pragma once

#include "registries/RegistroBotoes.h"

namespace velmora {

// Sales regions, read by the client registry and the client listing.
class TFCadRegiao : public RegistroBotoes {
    Q_OBJECT
public:
    explicit TFCadRegiao(QWidget* parent = nullptr);
};

} // namespace velmora
