#pragma once

#include "report/FonteDados.h"

namespace velmora {

class RowsModel;

// A report over the rows of a grid's model. The model reads rows in batches as a
// grid scrolls; a report needs all of them, so the first count reads the rest.
class FonteRowsModel : public FonteDados {
public:
    explicit FonteRowsModel(RowsModel& modelo) : modelo_(modelo) {}

    int linhas() const override;
    QVariant valor(int linha, const QString& coluna) const override;

private:
    RowsModel& modelo_;
};

} // namespace velmora
