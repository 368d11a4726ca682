// The cryptography module: what Secrets asks of OpenSSL, behind plain C functions.
#include "core/ModuloCripto.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace {

// Frees the context on every way out, including the early return in prepara.
struct LiberaContexto {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using Contexto = std::unique_ptr<EVP_CIPHER_CTX, LiberaContexto>;

// A context for AES-256-GCM with the key and the nonce set; empty when OpenSSL refuses.
Contexto prepara(bool cifra, const unsigned char* chave, const unsigned char* nonce, int tamanhoNonce) {
    Contexto ctx(EVP_CIPHER_CTX_new());
    const int c = cifra ? 1 : 0;
    // The order matters: the cipher is chosen without a key, then the nonce length is set, and
    // only then are key and nonce given, because the nonce is read with the length in force at
    // that moment.
    if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr, c) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, tamanhoNonce, nullptr) != 1 ||
        EVP_CipherInit_ex(ctx.get(), nullptr, nullptr, chave, nonce, c) != 1)
        return {};
    return ctx;
}

} // namespace

extern "C" {

int velmora_cripto_aleatorio(unsigned char* saida, int n) {
    // RAND_bytes can also return -1, which would count as true in C; comparing with 1 turns every
    // failure into 0.
    return RAND_bytes(saida, n) == 1;
}

int velmora_cripto_pbkdf2(const char* senha, int tamanhoSenha, const unsigned char* sal, int tamanhoSal,
                          int iteracoes, unsigned char* saida, int n) {
    return PKCS5_PBKDF2_HMAC(senha, tamanhoSenha, sal, tamanhoSal, iteracoes, EVP_sha256(), n, saida) == 1;
}

int velmora_cripto_cifra(const unsigned char* chave, const unsigned char* nonce, int tamanhoNonce,
                         const unsigned char* texto, int n, unsigned char* cifrado, unsigned char* tag,
                         int tamanhoTag) {
    const Contexto ctx = prepara(true, chave, nonce, tamanhoNonce);
    int len = 0, fim = 0;
    // GCM adds no padding, so the output must be exactly n bytes long. The tag can be fetched only
    // after the final call has completed it.
    return ctx && EVP_EncryptUpdate(ctx.get(), cifrado, &len, texto, n) == 1 &&
           EVP_EncryptFinal_ex(ctx.get(), cifrado + len, &fim) == 1 && len + fim == n &&
           EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, tamanhoTag, tag) == 1;
}

int velmora_cripto_decifra(const unsigned char* chave, const unsigned char* nonce, int tamanhoNonce,
                           const unsigned char* cifrado, int n, const unsigned char* tag, int tamanhoTag,
                           unsigned char* texto) {
    const Contexto ctx = prepara(false, chave, nonce, tamanhoNonce);
    int len = 0, fim = 0;
    // The expected tag has to be set before the final call, which does the comparison. By then
    // texto already holds decrypted bytes, so the caller must discard them when this returns 0.
    return ctx && EVP_DecryptUpdate(ctx.get(), texto, &len, cifrado, n) == 1 &&
           EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, tamanhoTag,
                               const_cast<unsigned char*>(tag)) == 1 &&
           EVP_DecryptFinal_ex(ctx.get(), texto + len, &fim) == 1 && len + fim == n;
}

} // extern "C"
