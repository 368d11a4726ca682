#pragma once

#include <QString>
#include <vector>

namespace velmora {

// One option code of a permission tree, as the user registry shows it.
struct OpcaoCatalogo {
    QString codigo;
    QString legenda;
    // The nearest head whose box ticks this one on the profile page; empty when
    // no box drives it.
    QString grupo;
    // The three maximum-discount percentages: written with their value in FATOR
    // instead of being a check box.
    bool valorada = false;
};

enum class Arvore {
    Escritorio, // office program, tag "VQ", 202 codes
    Campo,      // field edition, tag "VQX", 37 codes
};

// The codes of a tree in the order in which a profile is written and loaded.
const std::vector<OpcaoCatalogo>& CatalogoOpcoes(Arvore arvore);

// The entry of the tree with that code, or nullptr when the tree has none.
const OpcaoCatalogo* BuscaOpcao(Arvore arvore, const QString& codigo);

// The tag that the user registry passes for the tree: "VQ" or "VQX".
QString TagArvore(Arvore arvore);

} // namespace velmora
