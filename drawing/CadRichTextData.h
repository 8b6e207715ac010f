#pragma once
// Rich-text box (kind 15): formatted text kept as RTF bytes, laid out in a frame of the
// box's size on paper and shown from a cached picture.
#include "core/Transform2D.h"
#include "drawing/CadObjectData.h"
#include "drawing/CadObjectRecord.h"

#include <QByteArray>
#include <QPicture>

#include <cstdint>
#include <memory>

class CFile;

class CCadRichTextData : public CCadObjectData
{
public:
    CCadRichTextData();
    CCadRichTextData(const QByteArray& rtf, VERTEX centre, double width, double height, double rotation,
                     double textScale, double margin, int opaque);
    // The picture is not copied.
    CCadRichTextData(const CCadRichTextData& other);
    ~CCadRichTextData() override = default;

    std::unique_ptr<CCadObjectData> Clone() const override
    {
        return std::make_unique<CCadRichTextData>(*this);
    }

    // Drops the text and the picture and makes the transform the identity.
    void Release();
    void CopyFrom(const CCadRichTextData& other);
    void DropPicture();

    // The body after the curve record; the RTF bytes are stored exactly as held.
    void Write(CFile& f) const;
    void Read(CFile& f);

    QByteArray rtf;
    // The cached picture and the frame, in tenths of a millimetre, it was made for.
    QPicture picture;
    bool hasPicture = false;
    std::int32_t pictureWidth = 0;
    std::int32_t pictureHeight = 0;
    VERTEX centre;
    double width = 100.0;
    double height = 100.0;
    double rotation = 0.0;
    // The text is laid out in width / textScale by height / textScale.
    double textScale = 1.0;
    // Inner margin, percent of the width and height on each side.
    double margin = 1.0;
    std::int32_t opaque = 1;
    std::unique_ptr<CTransform2D> transform;
};

extern const CadRecordBody kRichTextRecordBody;
