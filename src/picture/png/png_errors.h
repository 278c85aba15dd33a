#pragma once

#include <string>

#include "platform/base/errors.h"

// What can go wrong with a PNG picture, and the texts that say so.
namespace velk {

struct EPngError : Exception {
    using Exception::Exception;
    static constexpr auto kNoPaletteEntry = "没有调色板入口.";
    static constexpr auto kChunksDiffer = "块必须兼容分配.";
};
struct EPngUnexpectedEnd : Exception {
    using Exception::Exception;
    static constexpr auto kMessage = "PNG图片无效：编码器在文件结束出现异常.";
};
struct EPNGNoImageData : Exception {
    using Exception::Exception;
    static constexpr auto kMessage = "PNG图片没有数据.";
};
struct EPNGOutMemory : Exception {
    using Exception::Exception;
    static constexpr auto kMessage = "一些操作不能被执行：系统资源不足，关闭一些窗口后再试.";
};
struct EPNGHeaderNotPresent : Exception {
    using Exception::Exception;
    static constexpr auto kMessage = "操作无效：当前图片没有包含有些头.";
};
struct EPNGInvalidNewSize : Exception {
    using Exception::Exception;
    static constexpr auto kMessage = "调整大小的新尺寸无效.";
};
struct EPngInvalidCRC : Exception {
    using Exception::Exception;
    static constexpr auto kMessage = "PNG图片无效：包含无效的块数据 (crc error)";
    static constexpr auto kUnknownLayout = "PNG图片错误";
};
struct EPngInvalidIHDR : Exception {
    using Exception::Exception;
    static constexpr auto kMessage = "无法加载PNG图片：一个主要的块数据不正确";
};
struct EPNGMissingMultipleIDAT : Exception {
    using Exception::Exception;
    static constexpr auto kMessage = "PNG图片无效：部分数据丢失.";
};
struct EPNGZLIBError : Exception {
    using Exception::Exception;
    static constexpr auto kMessage = "不能解压图片：包含无效的压缩数据.\r\n描述: ";
};
struct EPNGInvalidPalette : Exception {
    using Exception::Exception;
    static constexpr auto kMessage = "PNG图片包含无效调色板.";
};
struct EPNGInvalidFileHeader : Exception {
    using Exception::Exception;
    static constexpr auto kMessage = "正在读取的文件不是合法PNG图片：包含非法头，文件可能被破坏, 试试重新获取.";
};
struct EPNGIHDRNotFirst : Exception {
    using Exception::Exception;
    static constexpr auto kMessage = "PNG图片不支持或无效.\r\n(开始不是IHDR块)";
};
struct EPNGSizeExceeds : Exception {
    using Exception::Exception;
    static constexpr auto kMessage = "PNG图片不支持：宽或高超过最大尺寸(65535像素).";
};
struct EPNGUnknownCompression : Exception {
    using Exception::Exception;
    static constexpr auto kMessage = "PNG图片编码不能使用一个未知压缩方案.";
};
struct EPNGUnknownInterlace : Exception {
    using Exception::Exception;
    static constexpr auto kMessage = "PNG图片编码不能使用一个未知的隔行扫描方案.";
};

template <class Error>
[[noreturn]] void ThrowPngError(const std::string& message = Error::kMessage) {
    throw Error(message);
}

}  // namespace velk
