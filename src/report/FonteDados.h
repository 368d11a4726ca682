#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace velmora {

// The rows a report walks through. Reports only read by row index and column
// name, so a query's rows, a grid's model or a list built in code all fit.
class FonteDados {
public:
    virtual ~FonteDados() = default;
    virtual int linhas() const = 0;
    // An invalid QVariant for an unknown column or a row out of range.
    virtual QVariant valor(int linha, const QString& coluna) const = 0;
};

// Rows held in memory; for reports built from computed data and for tests.
class FonteMemoria : public FonteDados {
public:
    explicit FonteMemoria(QStringList colunas = {}) : colunas_(std::move(colunas)) {}

    void setColunas(const QStringList& colunas) { colunas_ = colunas; }
    // Values in the order of the columns; missing trailing values read as invalid.
    void adiciona(std::vector<QVariant> linha) { linhas_.push_back(std::move(linha)); }

    int linhas() const override { return static_cast<int>(linhas_.size()); }
    QVariant valor(int linha, const QString& coluna) const override;

private:
    QStringList colunas_;
    std::vector<std::vector<QVariant>> linhas_;
};

} // namespace velmora
