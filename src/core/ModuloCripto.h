#pragma once

// The functions of the cryptography module (OpenSSL's work for Secrets). The module is
// opened the first time a password is hashed, verified against a hash, protected or
// recovered, not at program start: the login screen needs none of it. Each returns 1
// when it did its work, 0 otherwise.
extern "C" {
// n random bytes into saida.
int velmora_cripto_aleatorio(unsigned char* saida, int n);
// PBKDF2-HMAC-SHA256 of senha over sal: n bytes into saida.
int velmora_cripto_pbkdf2(const char* senha, int tamanhoSenha, const unsigned char* sal, int tamanhoSal,
                          int iteracoes, unsigned char* saida, int n);
// AES-256-GCM with a 32-byte key: the n bytes of texto into cifrado (n bytes), and the
// tag (tamanhoTag bytes).
int velmora_cripto_cifra(const unsigned char* chave, const unsigned char* nonce, int tamanhoNonce,
                         const unsigned char* texto, int n, unsigned char* cifrado, unsigned char* tag,
                         int tamanhoTag);
// The reverse: 0 when the tag does not match (other key, altered text).
int velmora_cripto_decifra(const unsigned char* chave, const unsigned char* nonce, int tamanhoNonce,
                           const unsigned char* cifrado, int n, const unsigned char* tag, int tamanhoTag,
                           unsigned char* texto);
}

namespace velmora {

struct ApiCripto {
    decltype(&::velmora_cripto_aleatorio) aleatorio;
    decltype(&::velmora_cripto_pbkdf2) pbkdf2;
    decltype(&::velmora_cripto_cifra) cifra;
    decltype(&::velmora_cripto_decifra) decifra;
};

// Opens the module once per process (core/Modulo). Throws std::runtime_error when it
// cannot.
const ApiCripto& ModuloCripto();

} // namespace velmora
