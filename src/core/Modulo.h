#pragma once

#include <QString>

#include <initializer_list>
#include <mutex>
#include <vector>

namespace velmora {

// Opens the module file arquivo, found next to the running program or where the build
// puts the modules, and returns the addresses of the functions named, in their order.
// Libraries that cost a start are kept in modules and opened when first needed.
// Throws std::runtime_error "Não foi possível carregar o módulo de <finalidade>
// (<arquivo>). <why>" when the file is nowhere to be found, does not load, or lacks a
// function; finalidade says what the module is for ("mensagens de e-mail").
std::vector<void*> AbreModulo(const QString& finalidade, const char* arquivo,
                              std::initializer_list<const char*> funcoes);

// The functions of a module, opened by abre once per process and safe from any thread;
// an open that failed is tried again by the next call.
template <typename Api> const Api& ModuloUmaVez(Api (*abre)()) {
    static Api api;
    static std::once_flag uma;
    std::call_once(uma, [abre] { api = abre(); });
    return api;
}

} // namespace velmora
