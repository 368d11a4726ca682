#pragma once

#include <functional>

namespace velmora {

// Runs `aoLado` on a thread of its own while `aqui` runs on the calling thread, and
// returns when both have ended. A failure of either is passed on only then: `aqui`'s
// when both failed. Each works on what is its own (another attachment, another file).
void LadoALado(const std::function<void()>& aqui, const std::function<void()>& aoLado);

} // namespace velmora
