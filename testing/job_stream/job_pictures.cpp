#include "job_pictures.h"

#include <stdexcept>

#include "card_job.h"
#include "head_image.h"
#include "job_format.h"
#include "overcoat_picture.h"
#include "png_picture.h"
#include "tarvo_job.h"

namespace job_stream {
namespace {

class PictureFolder {
public:
    PictureFolder(const std::filesystem::path& folder, const std::string& prefix)
        : folder_(folder), prefix_(prefix) {}

    void Save(const Picture& picture, size_t side, const std::string& name) {
        const auto path = Path(side, name);
        if (!SavePicture(picture, path)) {
            throw std::runtime_error("cannot write " + path.string());
        }
        written_.push_back(path);
    }
    void Save(const DotImage& image, size_t side, const std::string& name) {
        const auto path = Path(side, name);
        if (!SavePng(image, path)) {
            throw std::runtime_error("cannot write " + path.string());
        }
        written_.push_back(path);
    }
    std::vector<std::filesystem::path> Written() const { return written_; }

private:
    std::filesystem::path Path(size_t side, const std::string& name) const {
        return folder_ / (prefix_ + "side" + std::to_string(side) + "-" + name + ".png");
    }

    std::filesystem::path folder_;
    std::string prefix_;
    std::vector<std::filesystem::path> written_;
};

void SaveCardPictures(std::span<const uint8_t> bytes, PictureFolder& folder) {
    const CardJob job = ReadCardJob(bytes);
    for (size_t number = 1; number <= job.sides.size(); ++number) {
        const CardJobSide& side = job.sides[number - 1];
        const auto layout = HeadLayoutOf(side);
        if (!layout && !side.panels.empty()) {
            throw JobStreamError("side " + std::to_string(number) + " names no printhead", 0);
        }
        for (const Panel& panel : side.panels) {
            folder.Save(UnpackPanel(panel, *layout), number, std::string(1, panel.channel));
        }
        folder.Save(OvercoatPicture(side), number, "overcoat");
    }
}

Picture PanelPicture(const TarvoPanel& panel) {
    Picture picture{kTarvoPanelDots, kTarvoPanelLines, 1, panel.bytes};
    for (uint8_t& value : picture.bytes) {
        value = static_cast<uint8_t>(255 - value);
    }
    return picture;
}

void SaveTarvoPictures(std::span<const uint8_t> bytes, PictureFolder& folder) {
    const TarvoJob job = ReadTarvoJob(bytes);
    for (size_t number = 1; number <= job.sides.size(); ++number) {
        const TarvoSide& side = job.sides[number - 1];
        for (const TarvoPanel& panel : side.panels) {
            folder.Save(PanelPicture(panel), number, std::string(1, panel.channel));
        }
        folder.Save(Picture{kTarvoPreviewWidth, kTarvoPreviewHeight, 3, side.preview}, number,
                    "preview");
        folder.Save(TarvoOvercoatPicture(), number, "overcoat");
    }
}

}  // namespace

std::vector<std::filesystem::path> SaveJobPictures(std::span<const uint8_t> job,
                                                   const std::filesystem::path& folder,
                                                   const std::string& prefix) {
    PictureFolder pictures(folder, prefix);
    switch (DetectJobFormat(job)) {
        case JobFormat::Card:
            SaveCardPictures(job, pictures);
            break;
        case JobFormat::Tarvo:
            SaveTarvoPictures(job, pictures);
            break;
        case JobFormat::Unknown:
            throw JobStreamError("not a card job", 0);
    }
    return pictures.Written();
}

}  // namespace job_stream
