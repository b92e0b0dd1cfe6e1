import type { ImgHTMLAttributes } from "react";

export interface AppImageProps extends Omit<ImgHTMLAttributes<HTMLImageElement>, "src"> {
  src: string | { src: string };
  alt: string;
  priority?: boolean;
}

export function AppImage({ src, alt, priority = false, ...imageProps }: AppImageProps) {
  return (
    <img
      {...imageProps}
      src={typeof src === "string" ? src : src.src}
      alt={alt}
      loading={priority ? "eager" : "lazy"}
      decoding="async"
    />
  );
}
