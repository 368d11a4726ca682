#pragma once

#include "registries/RegistroBotoes.h"

namespace velmora {

// The office's branches, read by finance and the goal follow-up. Its edits are
// EdCodFil and EdDescFil, it keeps no user-action log and a failed write ends the
// main transaction with a full rollback.
class TFCadFiliais : public RegistroBotoes {
    Q_OBJECT
public:
    explicit TFCadFiliais(QWidget* parent = nullptr);
};

} // namespace velmora
