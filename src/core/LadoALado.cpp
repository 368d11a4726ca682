/*
 * Catches each side's exception where it is thrown, joins the thread, then rethrows on the
 * caller's thread.
 */
#include "core/LadoALado.h"

#include <exception>
#include <thread>

namespace velmora {

void LadoALado(const std::function<void()>& aqui, const std::function<void()>& aoLado) {
    std::exception_ptr falhaAoLado;
    std::thread outro([&] {
        // An exception leaving a thread's function would end the process.
        try {
            aoLado();
        } catch (...) {
            falhaAoLado = std::current_exception();
        }
    });
    std::exception_ptr falhaAqui;
    try {
        aqui();
    } catch (...) {
        falhaAqui = std::current_exception();
    }
    // Must precede the rethrows: destroying a joinable thread also ends it.
    outro.join();
    if (falhaAqui) std::rethrow_exception(falhaAqui);
    if (falhaAoLado) std::rethrow_exception(falhaAoLado);
}

} // namespace velmora
