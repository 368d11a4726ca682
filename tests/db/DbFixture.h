#pragma once

#include "db/Database.h"
#include "support/TestKit.h"

#include <QUuid>
#include <gtest/gtest.h>

namespace velmora::test {

enum class Backend { Embedded, Server };

inline std::string backendName(const testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::Embedded ? "Embedded" : "Server";
}

// A fresh empty database per test, opened embedded from a temporary install root or
// through the Firebird test server on 127.0.0.1, and dropped at the end.
class DatabasePorAcesso : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        install_ = std::make_unique<TempInstall>(0);
        if (GetParam() == Backend::Embedded) {
            name_ = install_->root() + "/teste.fdb";
        } else {
            server_ = TestServer::find();
            ASSERT_TRUE(server_) << "the Firebird test server is not running (scripts/test-services start)";
            name_ = server_->databaseName("t-" + QUuid::createUuid().toString(QUuid::Id128) + ".fdb");
        }
        db_ = Database::create(name_);
    }
    void TearDown() override {
        if (db_.connected()) db_.drop();
    }
    // A second, independent attachment to the same database.
    Database second() { return Database::attach(name_); }

    std::unique_ptr<TempInstall> install_;
    std::optional<TestServer> server_;
    QString name_;
    Database db_;
};

} // namespace velmora::test
