/*
 * Looks up the module's functions by name and keeps them as typed pointers, loaded once per
 * process through ModuloUmaVez.
 */
#include "core/ModuloCripto.h"

#include "core/Modulo.h"

namespace velmora {

namespace {

ApiCripto abre() {
    const std::vector<void*> f = AbreModulo(QStringLiteral("criptografia"), "libvelmora_cripto.so",
                                            {"velmora_cripto_aleatorio", "velmora_cripto_pbkdf2",
                                             "velmora_cripto_cifra", "velmora_cripto_decifra"});
    // Addresses come back by position, so the names above must keep the order of these casts; a
    // swap would still compile.
    return {reinterpret_cast<decltype(ApiCripto::aleatorio)>(f[0]),
            reinterpret_cast<decltype(ApiCripto::pbkdf2)>(f[1]),
            reinterpret_cast<decltype(ApiCripto::cifra)>(f[2]),
            reinterpret_cast<decltype(ApiCripto::decifra)>(f[3])};
}

} // namespace

const ApiCripto& ModuloCripto() {
    return ModuloUmaVez(&abre);
}

} // namespace velmora
