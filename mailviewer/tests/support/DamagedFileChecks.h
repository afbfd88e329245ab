#pragma once

#include "AppError.h"
#include "ReaderFixtures.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <QString>

#include <memory>
#include <vector>

// Opens each damaged file with a new Reader, goes as far as the stage it
// must fail at, and checks that it fails there with its own message, or
// with a platform read error past the end where it names none.
template <typename Reader, typename ReaderError>
void ExpectEveryDamageEndsInItsError(const std::vector<ReaderFixtures::DamagedFile> &damages,
                                     const QString &extension)
{
    using ReaderFixtures::Stage;
    TestFolder folder;
    for (const ReaderFixtures::DamagedFile &damage : damages) {
        SCOPED_TRACE(damage.name);
        const QString path = folder.write(QString::fromLatin1(damage.name) + extension, damage.file);
        auto reader = std::make_unique<Reader>();
        try {
            reader->Load(path);
            if (damage.stage != Stage::Load) {
                reader->ReadInfos();
                if (damage.stage != Stage::ReadInfos)
                    reader->GetMessage(damage.messageIndex);
            }
            ADD_FAILURE() << "no error";
        } catch (const ReaderError &e) {
            EXPECT_EQ(e.description(), damage.message);
        } catch (const AppError &e) {
            EXPECT_TRUE(damage.message.isEmpty()) << "platform error " << e.what();
            EXPECT_EQ(e.number(), AppError::InputPastEnd);
        }
    }
}
