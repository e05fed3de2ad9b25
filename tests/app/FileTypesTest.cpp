/*
 * Checks the declared document and image file types, and the registry that turns a type's name
 * into the file patterns of a file dialog's filter. The registry is reached through static calls,
 * so its contents are shared by the tests here, and the fixture empties and refills it before each
 * one. The first two tests read the type records themselves, the next two ask the registry by
 * name, and the last follows how a record gets into the registry.
 */
#include "app/FileTypes.h"
#include "app/ProgramStartUp.h"
#include "kit/FileTypeRegistry.h"
#include "kit/ImageFileTypes.h"

#include <gtest/gtest.h>

namespace {

class FileTypesTest : public ::testing::Test {
protected:
    // Clearing comes first so that the count starts from nothing: the last test leaves a single
    // type registered.
    void SetUp() override {
        FileTypeRegistry::Clear();
        InitFileTypes();
    }
};

TEST_F(FileTypesTest, DocumentTypesAsDeclared) {
    struct Row {
        const FileType& type;
        const char *name, *extensions, *macType, *macCreator;
    };
    const Row rows[] = {{FileTypes::Text(), "text", "", "TEXT", "R*ch"},
                        {FileTypes::Vqn(), "vqn", "vqn", "VQNB", "VQNC"},
                        {FileTypes::Pref(), "pref", "", "pref", "VQNC"}};
    for (const Row& row : rows) {
        EXPECT_EQ(row.type.Name, row.name);
        EXPECT_EQ(row.type.Extensions, row.extensions);
        EXPECT_EQ(row.type.MacType, row.macType);
        EXPECT_EQ(row.type.MacCreator, row.macCreator);
        EXPECT_TRUE(row.type.MimeType.isEmpty());
        EXPECT_TRUE(row.type.ConformsTo.isEmpty());
        EXPECT_TRUE(row.type.Imported);
    }
    // Compares addresses, not contents: a caller may hold on to the reference.
    EXPECT_EQ(&FileTypes::Vqn(), &FileTypes::Vqn()) << "the same record every time";
}

TEST_F(FileTypesTest, ImageTypesAsDeclared) {
    const std::vector<std::pair<const FileType*, const char*>> codes = {
        {&ImageFileTypes::Jpeg(), "JPG "}, {&ImageFileTypes::Tiff(), "TIFF"},
        {&ImageFileTypes::Pict(), "PICT"}, {&ImageFileTypes::Png(), "PNG "},
        {&ImageFileTypes::Bmp(), "BMP "},  {&ImageFileTypes::Ps(), "8BPS"},
        {&ImageFileTypes::Gif(), "GIFf"}};
    QStringList names;
    for (const auto& [type, macType] : codes) {
        EXPECT_EQ(type->MacType, macType);
        // The code is four characters with its padding, so the space that ends "JPG " or "PNG "
        // must stay.
        EXPECT_EQ(type->MacType.size(), 4);
        EXPECT_EQ(type->MacCreator, "8BIM");
        names << type->Name;
    }
    // The order of the table above matters, since its names are joined as they stand.
    EXPECT_EQ(ImageFileTypes::All(), names.join(';'));
    EXPECT_EQ(ImageFileTypes::All(), "jpeg;tiff;pict;png;bmp;ps;gif");
    EXPECT_EQ(ImageFileTypes::Jpeg().ExtensionList(), (QStringList{"jpg", "jpeg"}));
}

TEST_F(FileTypesTest, FiltersOfferTheFilesOfTheirTypes) {
    struct Case {
        const char* filter;
        const char* file;
        bool offered;
    };
    // Case is ignored and only the last extension counts, so "Doe_John.vqn.txt" is no vqn file.
    // "text" declares no extensions yet offers .txt files, and "txt", no declared name, works as
    // an extension.
    const Case cases[] = {
        {"vqn", "Doe_John.vqn", true},
        {"vqn", "Doe_John.VQN", true},
        {"vqn", "Doe_John.vqn.txt", false},
        {"vqn", "notes.txt", false},
        {"text", "points.txt", true},
        {"text", "plan.vqn", false},
        {"txt", "USA.txt", true},
        {"txt", "plan.vqn", false},
        {"jpeg;tiff;pict;png;bmp;ps;gif", "scan.psd", true},
        {"jpeg;tiff;pict;png;bmp;ps;gif", "scan.ps", true},
        {"jpeg;tiff;pict;png;bmp;ps;gif", "old.pct", true},
        {"jpeg;tiff;pict;png;bmp;ps;gif", "old.pict", true},
        {"jpeg;tiff;pict;png;bmp;ps;gif", "photo.jpeg", true},
        {"jpeg;tiff;pict;png;bmp;ps;gif", "photo.jpg", true},
        {"jpeg;tiff;pict;png;bmp;ps;gif", "plan.vqn", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileTypeRegistry::Matches(c.filter, c.file), c.offered)
            << c.filter << " " << c.file;
    }
    EXPECT_EQ(FileTypeRegistry::NameFilter("vqn"), "vqn (*.vqn)");
}

TEST_F(FileTypesTest, FilterNamesCannotBecomePathsOrWildcards) {
    // A name with such characters is not built into a pattern; the filter falls back to showing
    // every file.
    EXPECT_EQ(FileTypeRegistry::Patterns("../x"), QStringList{"*"});
    EXPECT_EQ(FileTypeRegistry::Patterns("a*b"), QStringList{"*"});
}

TEST_F(FileTypesTest, EachTypeIsRegisteredOnceHoweverOftenItIsUsed) {
    // Three document types and seven image types.
    EXPECT_EQ(FileTypeRegistry::RegistrationCount(), 10);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(FileTypes::Vqn().FilterText(), "vqn");
    }
    InitFileTypes();
    EXPECT_EQ(FileTypeRegistry::RegistrationCount(), 10);

    // Emptying the registry leaves the records usable: FilterText puts back the one type it is
    // asked for, hence a count of 1, not 10.
    FileTypeRegistry::Clear();
    EXPECT_FALSE(FileTypeRegistry::IsRegistered("vqn"));
    EXPECT_EQ(FileTypes::Vqn().FilterText(), "vqn");
    EXPECT_TRUE(FileTypeRegistry::IsRegistered("vqn")) << "used as a filter, it registers first";
    EXPECT_EQ(FileTypeRegistry::RegistrationCount(), 1);
}

} // namespace
