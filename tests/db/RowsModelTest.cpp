/*
 * Fills a table with 1200 rows and reads them through a model that takes rows from an open query
 * in batches, checking the texts shown, the headers and the moments at which more rows arrive. The
 * query and its transaction stay open throughout, since the model keeps fetching from them.
 */
#include "db/RowsModel.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "support/TestKit.h"

#include <QTableView>
#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::test;

TEST(RowsModel, FetchesInBatchesAndShowsPtBrTexts) {
    TempInstall install(0);
    Database db = Database::create(install.root() + "/m.fdb");
    db.executeImmediate("CREATE TABLE R (ID INTEGER, NOME VARCHAR(20), VALOR NUMERIC(15,4), DT DATE)");
    Transaction tr(db);
    Query ins(tr, "INSERT INTO R VALUES (:I, :N, :V, :D)");
    for (int i = 1; i <= 1200; ++i) {
        ins.setParam("I", i);
        ins.setParam("N", QString::fromUtf8("Cliente nº %1").arg(i));
        // The raw amount counts ten-thousandths: row 1 holds 12345, shown as 1,2345.
        ins.setParam("V", Money::fromRaw(i * 12345));
        ins.setParam("D", QDate(2024, 1, 1).addDays(i));
        ins.exec();
    }
    Query q(tr, "SELECT * FROM R ORDER BY ID");
    q.open();
    RowsModel model;
    model.setBatchSize(500);
    model.setQuery(&q);
    EXPECT_EQ(model.rowCount(), 500) << "the first batch only";
    EXPECT_TRUE(model.canFetchMore({}));
    EXPECT_EQ(model.columnCount(), 4);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "NOME");
    model.setHeader(1, "Nome");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Nome");
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QString::fromUtf8("Cliente nº 1"));
    EXPECT_EQ(model.data(model.index(0, 2)).toString(), "1,2345");
    EXPECT_EQ(model.data(model.index(0, 3)).toString(), "02/01/2024");
    model.setFormatter(2, [](const QVariant& v) { return Field(v).asMoney().toString(); });
    // Index 99 is the row with ID 100: 100 * 12345 = 1234500 raw, or 123,4500, which the formatter
    // shortens to 123,45.
    EXPECT_EQ(model.data(model.index(99, 2)).toString(), "123,45");

    // A view asks for more as it scrolls.
    QTableView view;
    view.setModel(&model);
    view.resize(400, 300);
    view.show();
    // Scrolling to the end makes the view call fetchMore on the model, with no direct call from
    // the test.
    view.scrollToBottom();
    EXPECT_GT(model.rowCount(), 500);

    EXPECT_EQ(model.fetchAll(), 1200);
    EXPECT_FALSE(model.canFetchMore({}));
    EXPECT_EQ(model.value(1199, "ID").toInt(), 1200);
    // The column is named VALOR in the table, so the lookup ignores case.
    EXPECT_EQ(model.columnOf("valor"), 2);
}
