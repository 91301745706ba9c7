#include "app/window/ProjectHelp.h"

#include <QCoreApplication>
#include <QUrlQuery>

#include <iostream>
#include <system_error>
#include <utility>

#include "app/window/DesktopLauncher.h"
#include "controls/shell/IProjectForm.h"

#ifndef CORVANTA_FEEDBACK_ADDRESS
#define CORVANTA_FEEDBACK_ADDRESS ""
#endif
#ifndef CORVANTA_LINKED_ALLOCATOR
#define CORVANTA_LINKED_ALLOCATOR "system"
#endif
#ifndef CORVANTA_VERSION
#define CORVANTA_VERSION "0.0.0.0"
#endif

namespace Corvanta::App {

using namespace Shell;

namespace {

// The notices of the libraries the application is linked with.  The licence
// texts stay in English in both tables: the original wording is the one that
// binds.
constexpr std::string_view CommonNotices = R"(Qt 6
Copyright (C) The Qt Company Ltd. and other contributors.
Used under the GNU Lesser General Public License, version 3 (LGPL-3.0-only), and linked
dynamically: the Qt libraries may be replaced by modified versions of them. The licence
text: https://www.gnu.org/licenses/lgpl-3.0.html

oneTBB (oneAPI Threading Building Blocks)
Copyright (c) 2005-2024 Intel Corporation.
Licensed under the Apache License, Version 2.0 (the "License"); you may not use this file
except in compliance with the License. You may obtain a copy of the License at
http://www.apache.org/licenses/LICENSE-2.0
Unless required by applicable law or agreed to in writing, software distributed under the
License is distributed on an "AS IS" BASIS, WITHOUT WARRANTIES OR CONDITIONS OF ANY KIND,
either express or implied. See the License for the specific language governing permissions
and limitations under the License.

libxml2
Copyright (C) 1998-2012 Daniel Veillard. All Rights Reserved.
Permission is hereby granted, free of charge, to any person obtaining a copy of this
software and associated documentation files (the "Software"), to deal in the Software
without restriction, including without limitation the rights to use, copy, modify, merge,
publish, distribute, sublicense, and/or sell copies of the Software, and to permit persons
to whom the Software is furnished to do so, subject to the following conditions:
The above copyright notice and this permission notice shall be included in all copies or
substantial portions of the Software.
THE SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR IMPLIED,
INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY, FITNESS FOR A PARTICULAR
PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE AUTHORS OR COPYRIGHT HOLDERS BE LIABLE
FOR ANY CLAIM, DAMAGES OR OTHER LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR
OTHERWISE, ARISING FROM, OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER
DEALINGS IN THE SOFTWARE.

ICU (International Components for Unicode)
UNICODE LICENSE V3. Copyright (c) 2016-2024 Unicode, Inc.
Permission is hereby granted, free of charge, to any person obtaining a copy of data files
and any associated documentation (the "Data Files") or software and any associated
documentation (the "Software") to deal in the Data Files or Software without restriction,
including without limitation the rights to use, copy, modify, merge, publish, distribute,
and/or sell copies of the Data Files or Software, and to permit persons to whom the Data
Files or Software are furnished to do so, provided that either (a) this copyright and
permission notice appear with all copies of the Data Files or Software, or (b) this
copyright and permission notice appear in associated Documentation.
THE DATA FILES AND SOFTWARE ARE PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR
IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY, FITNESS FOR A
PARTICULAR PURPOSE AND NONINFRINGEMENT OF THIRD PARTY RIGHTS.
IN NO EVENT SHALL THE COPYRIGHT HOLDER OR HOLDERS INCLUDED IN THIS NOTICE BE LIABLE FOR ANY
CLAIM, OR ANY SPECIAL INDIRECT OR CONSEQUENTIAL DAMAGES, OR ANY DAMAGES WHATSOEVER RESULTING
FROM LOSS OF USE, DATA OR PROFITS, WHETHER IN AN ACTION OF CONTRACT, NEGLIGENCE OR OTHER
TORTIOUS ACTION, ARISING OUT OF OR IN CONNECTION WITH THE USE OR PERFORMANCE OF THE DATA
FILES OR SOFTWARE.
Except as contained in this notice, the name of a copyright holder shall not be used in
advertising or otherwise to promote the sale, use or other dealings in these Data Files or
Software without prior written authorization of the copyright holder.

zlib
Copyright (C) 1995-2024 Jean-loup Gailly and Mark Adler.
This software is provided 'as-is', without any express or implied warranty. In no event
will the authors be held liable for any damages arising from the use of this software.
Permission is granted to anyone to use this software for any purpose, including commercial
applications, and to alter it and redistribute it freely, subject to the following
restrictions:
1. The origin of this software must not be misrepresented; you must not claim that you
   wrote the original software. If you use this software in a product, an acknowledgment
   in the product documentation would be appreciated but is not required.
2. Altered source versions must be plainly marked as such, and must not be misrepresented
   as being the original software.
3. This notice may not be removed or altered from any source distribution.
)";

// The allocator's notice follows the others, and only when the build links
// one of its own: glibc's needs none beyond the system's.
constexpr std::string_view MimallocNotice = R"(
mimalloc (the memory allocator)
Copyright (c) 2018-2023 Microsoft Corporation, Daan Leijen.
Permission is hereby granted, free of charge, to any person obtaining a copy of this
software and associated documentation files (the "Software"), to deal in the Software
without restriction, including without limitation the rights to use, copy, modify, merge,
publish, distribute, sublicense, and/or sell copies of the Software, and to permit persons
to whom the Software is furnished to do so, subject to the following conditions:
The above copyright notice and this permission notice shall be included in all copies or
substantial portions of the Software.
THE SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR IMPLIED,
INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY, FITNESS FOR A PARTICULAR
PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE AUTHORS OR COPYRIGHT HOLDERS BE LIABLE
FOR ANY CLAIM, DAMAGES OR OTHER LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR
OTHERWISE, ARISING FROM, OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER
DEALINGS IN THE SOFTWARE.
)";

constexpr std::string_view JemallocNotice = R"(
jemalloc (the memory allocator)
Copyright (C) 2002-present Jason Evans <jasone@canonware.com>. All rights reserved.
Copyright (C) 2007-2012 Mozilla Foundation. All rights reserved.
Copyright (C) 2009-present Facebook, Inc. All rights reserved.
Redistribution and use in source and binary forms, with or without modification, are
permitted provided that the following conditions are met:
1. Redistributions of source code must retain the above copyright notice(s), this list of
   conditions and the following disclaimer.
2. Redistributions in binary form must reproduce the above copyright notice(s), this list of
   conditions and the following disclaimer in the documentation and/or other materials
   provided with the distribution.
THIS SOFTWARE IS PROVIDED BY THE COPYRIGHT HOLDER(S) "AS IS" AND ANY EXPRESS OR IMPLIED
WARRANTIES, INCLUDING, BUT NOT LIMITED TO, THE IMPLIED WARRANTIES OF MERCHANTABILITY AND
FITNESS FOR A PARTICULAR PURPOSE ARE DISCLAIMED. IN NO EVENT SHALL THE COPYRIGHT HOLDER(S)
BE LIABLE FOR ANY DIRECT, INDIRECT, INCIDENTAL, SPECIAL, EXEMPLARY, OR CONSEQUENTIAL
DAMAGES (INCLUDING, BUT NOT LIMITED TO, PROCUREMENT OF SUBSTITUTE GOODS OR SERVICES; LOSS
OF USE, DATA, OR PROFITS; OR BUSINESS INTERRUPTION) HOWEVER CAUSED AND ON ANY THEORY OF
LIABILITY, WHETHER IN CONTRACT, STRICT LIABILITY, OR TORT (INCLUDING NEGLIGENCE OR
OTHERWISE) ARISING IN ANY WAY OUT OF THE USE OF THIS SOFTWARE, EVEN IF ADVISED OF THE
POSSIBILITY OF SUCH DAMAGE.
)";

constexpr std::string_view NoticesIntroEn =
    "Corvanta uses the following libraries, each under the licence quoted with it.\n\n";
constexpr std::string_view NoticesIntroRu =
    "Corvanta использует следующие библиотеки, каждую на условиях приведённой при ней "
    "лицензии (тексты лицензий даны в оригинале, на английском языке).\n\n";

}  // namespace

std::string_view ProjectHelp::LinkedAllocator() { return CORVANTA_LINKED_ALLOCATOR; }

std::string ProjectHelp::LibraryNotices(std::string_view allocator) {
    std::string notices(CommonNotices);
    if (allocator == "mimalloc")
        notices += MimallocNotice;
    else if (allocator == "jemalloc")
        notices += JemallocNotice;
    return notices;
}

const Base::StringTable& ProjectHelp::Texts() {
    static const std::string notices = LibraryNotices(LinkedAllocator());
    static const std::string noticesEn = std::string(NoticesIntroEn) + notices;
    static const std::string noticesRu = std::string(NoticesIntroRu) + notices;
    static const Base::StringTable table("ProjectHelp", {
        {"appVersion", "Corvanta 11", "Корванта 11\n   \n(Corvanta 11)"},
        {"rightsNotice", "Copyright (C) 2026 the Corvanta developers. All rights reserved.",
         "© 2026 разработчики Corvanta. Все права защищены."},
        {"docFileName", "Corvanta.pdf", "Corvanta_ru.pdf"},
        {"legalNoticeHeader", "Legal Notices", "Правовая информация"},
        {"legalNoticeText", noticesEn, noticesRu},
        {"manualMissing", "The manual \"{0}\" was not found.", "Руководство «{0}» не найдено."},
        {"manualNotOpened",
         "The manual \"{0}\" could not be opened: no program for PDF files is set up.",
         "Не удалось открыть руководство «{0}»: не настроена программа для файлов PDF."},
        {"feedbackNotOpened",
         "No mail program could be started for a message to {0}. Please write to that address.",
         "Не удалось запустить почтовую программу для письма по адресу {0}. Напишите, пожалуйста, "
         "на этот адрес."},
        {"feedbackNoAddress",
         "This build of Corvanta has no feedback address set up, so no mail can be written from here.",
         "В этой сборке Corvanta не задан адрес для отзывов, поэтому написать письмо отсюда нельзя."},
    });
    return table;
}

namespace {

std::string Filled(std::string_view key, const std::string& value) {
    std::string text = ProjectHelp::Texts().Text(key);
    if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, value);
    return text;
}

}  // namespace

ProjectHelp::ProjectHelp(IDesktopLauncher& launcher, std::filesystem::path applicationDirectory,
                         std::string feedbackAddress)
    : launcher_(&launcher),
      applicationDirectory_(std::move(applicationDirectory)),
      feedbackAddress_(std::move(feedbackAddress)) {}

std::string ProjectHelp::DefaultFeedbackAddress() { return CORVANTA_FEEDBACK_ADDRESS; }

std::string ProjectHelp::Version() { return CORVANTA_VERSION; }

std::filesystem::path ProjectHelp::ApplicationDirectory() {
    return std::filesystem::path(QCoreApplication::applicationDirPath().toStdString());
}

void ProjectHelp::SetProjectForm(IProjectForm* form) {
    if (form == form_) return;
    ProjectFormChanging.Raise();
    form_ = form;
    ProjectFormChanged.Raise();
}

std::string ProjectHelp::ManualFileName() const { return Texts().Text("docFileName"); }

std::filesystem::path ProjectHelp::ManualPath(std::string_view fileName) const {
    // A trailing separator would make the folder itself its own parent.
    std::filesystem::path folder = applicationDirectory_;
    if (!folder.has_filename()) folder = folder.parent_path();
    return (folder / ".." / std::filesystem::path(fileName)).lexically_normal();
}

void ProjectHelp::ShowHelp(std::string_view fileName) {
    const std::filesystem::path path = ManualPath(fileName);
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        Fail(Filled("manualMissing", path.string()));
        return;
    }
    if (!launcher_->OpenUrl(QUrl::fromLocalFile(QString::fromStdString(path.string()))))
        Fail(Filled("manualNotOpened", path.string()));
}

QUrl ProjectHelp::FeedbackLink() const {
    QUrl link;
    link.setScheme("mailto");
    link.setPath(QString::fromStdString(feedbackAddress_));
    QUrlQuery query;
    query.addQueryItem("subject", QString::fromStdString("Corvanta v" + Version()));
    link.setQuery(query);
    return link;
}

void ProjectHelp::SendFeedback() {
    if (!CanSendFeedback()) {
        Fail(Texts().Text("feedbackNoAddress"));
        return;
    }
    if (!launcher_->OpenUrl(FeedbackLink())) Fail(Filled("feedbackNotOpened", feedbackAddress_));
}

std::string ProjectHelp::GetAboutText() {
    const auto& texts = Texts();
    return "\n\n====== " + texts.Text("legalNoticeHeader") + " =====\n\n" + texts.Text("appVersion") +
           "\n\n" + texts.Text("rightsNotice") + "\n\n" + texts.Text("legalNoticeText");
}

void ProjectHelp::ShowAbout() {
    if (form_) ShowLargeMessage(*form_, GetAboutText());
}

void ProjectHelp::Fail(const std::string& message) const {
    if (form_)
        ShowMessage(*form_, message);
    else
        std::cerr << message << '\n';
}

}  // namespace Corvanta::App
