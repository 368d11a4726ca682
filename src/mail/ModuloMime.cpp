/*
 * Fetches the MIME module's three entry points and hands them out as one table of typed pointers.
 */
#include "mail/ModuloMime.h"

#include "core/Modulo.h"

namespace velmora {

namespace {

ApiMime abre() {
    const std::vector<void*> f = AbreModulo(QStringLiteral("mensagens de e-mail"), "libvelmora_mime.so",
                                            {"velmora_mime_monta", "velmora_mime_le", "velmora_mime_id"});
    // The indexes follow the order of the names above; changing one without the other would cast a
    // pointer to the wrong signature.
    return {reinterpret_cast<decltype(ApiMime::monta)>(f[0]), reinterpret_cast<decltype(ApiMime::le)>(f[1]),
            reinterpret_cast<decltype(ApiMime::id)>(f[2])};
}

} // namespace

const ApiMime& ModuloMime() {
    return ModuloUmaVez(&abre);
}

} // namespace velmora
