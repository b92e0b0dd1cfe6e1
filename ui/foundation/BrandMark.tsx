import { AppImage } from "./AppImage";

export interface BrandMarkProps {
  size?: number;
  className?: string;
}

export function BrandMark({ size = 30, className = "" }: BrandMarkProps) {
  return (
    <AppImage
      src="/brand/ferno-mark.png"
      className={`brand-symbol ${className}`.trim()}
      alt=""
      aria-hidden="true"
      width={size}
      height={size}
    />
  );
}
