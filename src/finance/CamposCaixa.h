#pragma once

#include <QString>
#include <functional>

class QLabel;

namespace velmora {

class CampoCodigo;
class Query;
class Transaction;

// Ties a code field to the label beside it: the look-up (sql, with the code as
// :COD) shows the first column of the record found in the label, which is emptied
// first and whenever the field is emptied. mais runs after each look-up with the
// row found, or nullptr when there is none or the field was emptied, for whatever
// else the screen shows of the record.
void RotuloDoCodigo(CampoCodigo* campo, QLabel* rotulo, Transaction& tr, const QString& sql,
                    std::function<void(const Query*)> mais = {});

} // namespace velmora
