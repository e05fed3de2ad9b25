// The message a later start hands the running copy: any bytes give a bounded list of non-empty
// paths, and the paths of a list, sent again, come back the same and in the same order.

#include "FuzzSupport.h"

#include "app/HandOverMessage.h"

#include <QString>
#include <QStringList>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // As it arrives, and behind the greeting, as a start of this program sends it.
    const std::string raw(fuzz::Bytes(data, size));
    for (const std::string& message : {raw, std::string(kHandOverGreeting) + raw}) {
        const QStringList documents = DocumentsIn(message);
        if (static_cast<std::size_t>(documents.size()) > message.size() / 2 + 1) {
            fuzz::Broken("more documents than the message has room for");
        }
        for (const QString& document : documents) {
            if (document.isEmpty() || document.contains(QChar(0))) {
                fuzz::Broken("an empty document, or one holding a NUL, was taken");
            }
        }
        const std::string again = HandOverMessage(documents);
        if (!IsHandOverMessage(again)) {
            fuzz::Broken("a written message is not taken for one");
        }
        if (DocumentsIn(again) != documents) {
            fuzz::Broken("the documents written come back otherwise");
        }
    }
    return 0;
}
